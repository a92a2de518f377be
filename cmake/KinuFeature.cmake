# kinu_add_feature(<name> [DEPENDS <feature> ...] [LIBS <target> ...])
#
# DEPENDS: features whose targets this one uses, layer by layer (domain on domain, data on data, screens on
# screens, e.g. to build another feature's locations).
#
# Adds the feature in src/features/<name> from whichever of its three folders exist:
#   domain/        -> <name>_domain        records; QtCore only (links platform and the DEPENDS' domains)
#   data/          -> <name>_data          repositories (adds the backend client)
#   presentation/  -> <name>               view models and screens, QML module Kinu.Features.<Name>
# Every .h, .cpp and .qml of a folder belongs to its target, so files are added without editing a list.
#
# A feature with pages defines, in presentation/<name>_routes.cpp,
#     void kinu::register<Name>Routes(kinu::RouteTable &table);
# and the app root calls that function; it imports the QML plugin of every feature with a presentation folder (both generated from the list this function
# keeps, see src/app/CMakeLists.txt). Its tests live in tests/features/<name>/{domain,data,presentation}.
#
# A feature with screens shows their states in the screenshot tour from tour/, beside its code:
#   tour/          -> <name>_tour          the feature's tour stops (kinu_tour/tour_stops.h)
# tour/<name>_tour_stops.cpp defines
#     void kinu::register<Name>TourStops(kinu::TourStops &stops);
# which kinu_tour's generated registry calls. The tour links the whole module, so these targets sit above it and
# nothing the module is made of links them.
#
# <Name> is <name> in upper camel case (health_score -> HealthScore).
function(kinu_add_feature name)
    cmake_parse_arguments(F "" "" "DEPENDS;LIBS" ${ARGN})
    set(root ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    kinu_camel_case(${name} pascal)

    set(domain_deps platform)
    foreach(dep ${F_DEPENDS})
        if(TARGET ${dep}_domain)
            list(APPEND domain_deps ${dep}_domain)
        endif()
    endforeach()

    if(EXISTS ${root}/domain)
        file(GLOB sources CONFIGURE_DEPENDS ${root}/domain/*.h ${root}/domain/*.cpp)
        add_library(${name}_domain STATIC ${sources})
        target_include_directories(${name}_domain PUBLIC ${root}/domain)
        target_link_libraries(${name}_domain PUBLIC ${domain_deps})
        set(below ${name}_domain)
    else()
        set(below ${domain_deps})
    endif()

    if(EXISTS ${root}/data)
        file(GLOB sources CONFIGURE_DEPENDS ${root}/data/*.h ${root}/data/*.cpp)
        add_library(${name}_data STATIC ${sources})
        target_include_directories(${name}_data PUBLIC ${root}/data)
        target_link_libraries(${name}_data PUBLIC ${below} services)
        set(below ${name}_data)
    endif()
    foreach(dep ${F_DEPENDS})
        if(TARGET ${dep}_data)
            list(APPEND below ${dep}_data)
        endif()
    endforeach()

    if(EXISTS ${root}/presentation)
        # presentation/ may group its screens in folders (one per screen or flow); they stay one target and one
        # QML module.
        file(GLOB_RECURSE qml CONFIGURE_DEPENDS RELATIVE ${root}/presentation ${root}/presentation/*.qml)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${root}/presentation ${root}/presentation/*.h ${root}/presentation/*.cpp)
        # The QML files sit at the module's root (qrc:/Kinu/Features/<Name>/X.qml), whatever folder holds them.
        foreach(file ${qml})
            get_filename_component(file_name ${file} NAME)
            set_source_files_properties(${name}/presentation/${file} PROPERTIES QT_RESOURCE_ALIAS ${file_name})
        endforeach()
        set(include_dirs ${root}/presentation)
        foreach(file ${sources})
            get_filename_component(dir ${root}/presentation/${file} DIRECTORY)
            list(APPEND include_dirs ${dir})
        endforeach()
        list(REMOVE_DUPLICATES include_dirs)
        list(TRANSFORM qml PREPEND ${name}/presentation/)
        list(TRANSFORM sources PREPEND ${name}/presentation/)
        qt_add_library(${name} STATIC)
        qt_add_qml_module(${name}
            URI Kinu.Features.${pascal}
            VERSION 1.0
            QML_FILES ${qml}
            SOURCES ${sources}
        )
        target_include_directories(${name} PUBLIC ${include_dirs})
        target_link_libraries(${name} PUBLIC ${below} presentation common_widgets ${F_LIBS})
        foreach(dep ${F_DEPENDS})
            if(TARGET ${dep}plugin)
                target_link_libraries(${name} PUBLIC ${dep})
            endif()
        endforeach()
        set_property(GLOBAL APPEND PROPERTY KINU_FEATURES_WITH_SCREENS ${name})
        # A kit that features build on (screens' parts, no page of its own) has no routes file.
        if(EXISTS ${root}/presentation/${name}_routes.cpp)
            set_property(GLOBAL APPEND PROPERTY KINU_FEATURES_WITH_ROUTES ${name})
        endif()
    endif()
    if(EXISTS ${root}/tour/${name}_tour_stops.cpp)
        file(GLOB sources CONFIGURE_DEPENDS ${root}/tour/*.h ${root}/tour/*.cpp)
        add_library(${name}_tour STATIC ${sources})
        target_include_directories(${name}_tour PUBLIC ${root}/tour)
        target_link_libraries(${name}_tour PUBLIC kinu_tour_kit)
        set_property(GLOBAL APPEND PROPERTY KINU_FEATURES_WITH_TOUR_STOPS ${name})
    endif()
    set_property(GLOBAL APPEND PROPERTY KINU_FEATURES ${name})
endfunction()

# health_score -> HealthScore
function(kinu_camel_case name out)
    string(REPLACE "_" ";" words ${name})
    set(result "")
    foreach(word ${words})
        string(SUBSTRING ${word} 0 1 first)
        string(SUBSTRING ${word} 1 -1 rest)
        string(TOUPPER ${first} first)
        string(APPEND result ${first}${rest})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()
