# The tools that make builds quick, each taken when the machine has it and left out otherwise.
#
# Linker: KINU_LINKER (auto, mold, lld or default). auto takes mold, else lld, else the compiler's default (GNU ld):
# relinking the test executables after a header edit is a large part of an incremental build, and GNU ld is the
# slowest of the three by far. Flags already naming a linker (-fuse-ld=... in CMAKE_EXE_LINKER_FLAGS) win.
#
# Compiler cache: ccache, when installed and no launcher is given (CMAKE_CXX_COMPILER_LAUNCHER). It keeps its cache
# where ccache always does (CCACHE_DIR, else ~/.cache/ccache), outside the build folder, so a clean clone or a
# removed build/ compiles from the cache.
include(CheckLinkerFlag)

set(KINU_LINKER auto CACHE STRING "Linker: auto (mold, else lld, else the default), mold, lld or default")
set_property(CACHE KINU_LINKER PROPERTY STRINGS auto mold lld default)
if(CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=" OR KINU_LINKER STREQUAL "default")
    set(kinu_linker_candidates "")
elseif(KINU_LINKER STREQUAL "auto")
    set(kinu_linker_candidates mold lld)
else()
    set(kinu_linker_candidates ${KINU_LINKER})
endif()
foreach(linker ${kinu_linker_candidates})
    string(MAKE_C_IDENTIFIER "KINU_LINKER_${linker}_WORKS" works)
    check_linker_flag(CXX -fuse-ld=${linker} ${works})
    if(${works})
        add_link_options(-fuse-ld=${linker})
        message(STATUS "Linker: ${linker}")
        break()
    elseif(NOT KINU_LINKER STREQUAL "auto")
        message(FATAL_ERROR "KINU_LINKER=${KINU_LINKER}, but the compiler cannot link with -fuse-ld=${linker}")
    endif()
endforeach()

if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(KINU_CCACHE ccache)
    if(KINU_CCACHE)
        set(CMAKE_CXX_COMPILER_LAUNCHER ${KINU_CCACHE})
        message(STATUS "Compiler cache: ${KINU_CCACHE}")
    endif()
endif()
