// The module run on its own: a simulated host around it, driven from the command line or standard input.

#include "app_controller.h"
#include "content_shown_probe.h"
#include "module_runtime.h"
#include "stdio_host.h"
#include "window_size.h"
#include "kinu_exception.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

// --keys takes a file holding the keys JSON, or the JSON text itself.
QString keysArgument(const QString &value)
{
    QFileInfo info(value);
    // Text that starts with a brace after trimming is taken as JSON even if a file of that name
    // exists. A value that is neither JSON-like nor an existing file is passed on unchanged, so
    // whoever receives the keys has to judge it.
    if (!value.trimmed().startsWith(QLatin1Char('{')) && info.isFile()) {
        QFile file(value);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
        std::fprintf(stderr, "cannot read %s\n", qPrintable(value));
        std::exit(2);
    }
    return value;
}

// A "Vm...:" line of /proc/self/status in kilobytes (VmHWM: the peak resident memory, VmRSS: the current one).
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The file is read whole because files under /proc report a size of zero, which makes looping
    // until the end unreliable. `field` must include its colon: for "VmRSS:" a line such as
    // "VmRSS:   51234 kB" loses the field, is trimmed to "51234 kB" and yields 51234. A missing
    // field or an unreadable file gives -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

long peakRssKb() { return statusKb("VmHWM:"); }

} // namespace

// Sets up the application, the options, the module and its simulated host in that order, then lets
// signals drive everything else. Tracing is connected before the module starts so that start-up
// steps are caught, while the probe and the screenshot need the window and so come after it. The
// run ends when a handler calls exit(), whose status becomes the process's own. Bad arguments give
// 2, a missing window or a failed screenshot 1.
int main(int argc, char *argv[])
{
    // Screenshots are taken at the device pixel ratio of a phone.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--screenshot") == 0)
            qputenv("QT_SCALE_FACTOR", "2");
    // Qt reads the scale factor while this object is constructed, so the raw arguments are scanned
    // above, before the parser can be used.
    QGuiApplication app(argc, argv);
    // Taken at once, because the "application" step is printed only after the options are parsed
    // and must still carry this moment.
    const qint64 appMadeMs = kinu::ModuleRuntime::uptimeMs();
    QGuiApplication::setApplicationName(QStringLiteral("kinu_module"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The kinu movement-health module with a simulated host."));
    parser.addHelpOption();
    const QCommandLineOption keysOption(QStringLiteral("keys"), QStringLiteral("Send these keys (a file or JSON text) as \"getResult\" at start."),
                                        QStringLiteral("FILE_OR_JSON"));
    const QCommandLineOption stdioOption(QStringLiteral("host-stdio"),
                                         QStringLiteral("Standard input and output are the host's side of the channel, one JSON object per line."));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
                                         QStringLiteral("Print \"route LOCATION\" on every change of location, \"first-frame MS\" once, "
                                                        "\"content-shown MS\" once the start page's data and pictures are drawn, and \"step NAME MS "
                                                        "RSS_KB PEAK_KB\" as start-up steps end, to stderr."));
    const QCommandLineOption exitOption(QStringLiteral("exit-after-first-frame"),
                                        QStringLiteral("Quit once the first frame is shown and print \"peak-rss KB\" to stderr (for benchmarks)."));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Once the screen has settled, save it as a PNG (device pixel ratio 2) and quit."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption exitShownOption(QStringLiteral("exit-after-content-shown"),
                                             QStringLiteral("Quit once the start page's data and pictures are drawn and print \"peak-rss KB\" to "
                                                            "stderr (for benchmarks)."));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("The window's size in device-independent pixels (default 390x844)."),
                                        QStringLiteral("WxH"), QStringLiteral("390x844"));
    parser.addOptions({keysOption, stdioOption, traceOption, exitOption, exitShownOption, screenshotOption, sizeOption});
    // Ends the process by itself for --help and for unknown options, so the code below sees only
    // options declared above.
    parser.process(app);
    QSize windowSize;
    try {
        windowSize = kinu::windowSizeFrom(parser.value(sizeOption));
    } catch (const kinu::KinuException &e) {
        std::fprintf(stderr, "kinu_module: --size: %s\n", qPrintable(e.message()));
        return 2;
    }

    // Declared before the host, which is built on its channel, so that it is destroyed after the
    // host.
    kinu::ModuleRuntime module;
    kinu::StdioHost host(module.channel(), parser.isSet(stdioOption));
    // Queued, so the exit runs from the event loop and not inside the host's signal. It also
    // matters for a signal that comes early: exit() has no effect before exec() is running, but a
    // queued call waits for the loop.
    QObject::connect(&host, &kinu::StdioHost::closeRequested, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QObject::connect(&host, &kinu::StdioHost::inputEnded, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    const bool trace = parser.isSet(traceOption);
    // The time is passed in, but both memory figures are sampled when the line is printed. For
    // "application" they therefore include the parsing and the set-up of module and host.
    auto traceStep = [](const QString &step, qint64 ms) {
        std::fprintf(stderr, "step %s %lld %ld %ld\n", qPrintable(step), static_cast<long long>(ms), statusKb("VmRSS:"), peakRssKb());
    };
    if (trace) {
        traceStep(QStringLiteral("application"), appMadeMs);
        QObject::connect(&module, &kinu::ModuleRuntime::startStepDone, traceStep);
        // The signal reports changes only, so the location the module begins with is printed here
        // by hand.
        std::fprintf(stderr, "route %s\n", qPrintable(module.app().currentLocation()));
        QObject::connect(&module.app(), &kinu::AppController::locationChanged, [](const QString &location) {
            std::fprintf(stderr, "route %s\n", qPrintable(location));
        });
    }
    const bool exitAfterFirstFrame = parser.isSet(exitOption);
    // The trace lines come before the exit check, so both options can be used together. Peak
    // memory is read here, before shutdown starts, and so covers the run up to this frame.
    QObject::connect(&module, &kinu::ModuleRuntime::firstFrame, [trace, exitAfterFirstFrame, traceStep](qint64 ms) {
        if (trace) {
            traceStep(QStringLiteral("first-frame"), ms);
            std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(ms));
        }
        if (exitAfterFirstFrame) {
            std::fprintf(stderr, "peak-rss %ld\n", peakRssKb());
            QCoreApplication::exit(0);
        }
    });

    // The keys are sent before start() is called. An unreadable keys file ends the process with
    // status 2 inside keysArgument, so no window is asked for in that case.
    if (parser.isSet(keysOption))
        host.callModule(QStringLiteral("getResult"), keysArgument(parser.value(keysOption)));

    module.start(windowSize);
    // The window is fetched only after start(). The null check has to stay ahead of the probe,
    // which dereferences the pointer, and of the screenshot handler, which keeps it.
    QQuickWindow *window = module.window();
    if (!window) {
        std::fprintf(stderr, "the module's window could not be created\n");
        return 1;
    }
    const bool exitAfterContentShown = parser.isSet(exitShownOption);
    if (trace || exitAfterContentShown) {
        // Created only when tracing or the exit option needs it. The application owns it as its
        // parent, so nothing here deletes it.
        auto *probe = new kinu::ContentShownProbe(*window, &app);
        if (trace)
            QObject::connect(probe, &kinu::ContentShownProbe::dataShown, [traceStep] { traceStep(QStringLiteral("data-shown"), kinu::ModuleRuntime::uptimeMs()); });
        // Connected for either option, which is why the handler tests each one again. With
        // --exit-after-content-shown alone, only the peak memory line is printed.
        QObject::connect(probe, &kinu::ContentShownProbe::contentShown, [trace, exitAfterContentShown, traceStep] {
            if (trace) {
                traceStep(QStringLiteral("content-shown"), kinu::ModuleRuntime::uptimeMs());
                std::fprintf(stderr, "content-shown %lld\n", static_cast<long long>(kinu::ModuleRuntime::uptimeMs()));
            }
            if (exitAfterContentShown) {
                std::fprintf(stderr, "peak-rss %ld\n", peakRssKb());
                QCoreApplication::exit(0);
            }
        });
    }
    if (parser.isSet(screenshotOption)) {
        // Wait for the location to stay put for a moment (page transitions, first data) before grabbing.
        auto *settle = new QTimer(&app);
        // Nothing starts the timer here; the first frame or a change of location does, and each
        // later one restarts the full wait. With a first frame at 400 ms and a last change of
        // location at 1200 ms, the picture is taken at about 2700 ms.
        settle->setSingleShot(true);
        settle->setInterval(1500);
        QObject::connect(&module.app(), &kinu::AppController::locationChanged, settle, qOverload<>(&QTimer::start));
        // The overload without arguments is chosen on purpose: the signal's milliseconds are
        // dropped, where start(int) would take them as a new interval.
        QObject::connect(&module, &kinu::ModuleRuntime::firstFrame, settle, qOverload<>(&QTimer::start));
        const QString file = parser.value(screenshotOption);
        QObject::connect(settle, &QTimer::timeout, &app, [window, file] {
            const QImage image = window->grabWindow();
            // save() picks the format from the file name's suffix, so an unknown suffix fails here
            // just as an unwritable path does. The return keeps the exit(0) below from replacing
            // status 1.
            if (image.isNull() || !image.save(file)) {
                std::fprintf(stderr, "could not save %s\n", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
