// Walks the module through its screens and writes one screenshot of each, at device pixel ratio 2 in a window of
// --size (390 x 844 unless given).

#include "tour.h"
#include "kinu_exception.h"
#include "window_size.h"

#include <QCommandLineParser>
#include <QGuiApplication>

// Turns the command line into the tour's options, checks them and hands them over; the walk itself
// happens inside run(). Every check comes before the tour is built, so a bad argument ends with
// status 2 and no module started. Status 1 means that at least one stop failed.
int main(int argc, char *argv[])
{
    // Must come before the application object, which reads the factor when it is constructed.
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Screenshot tour of the kinu module."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("DIR"),
                                       QStringLiteral("tour"));
    const QCommandLineOption backendOption(QStringLiteral("backend"), QStringLiteral("Base URL of the backend."), QStringLiteral("URL"));
    const QCommandLineOption keyOption(QStringLiteral("api-key"), QStringLiteral("API key the backend accepts."), QStringLiteral("KEY"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Only the stops whose names start with PREFIX."),
                                        QStringLiteral("PREFIX"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("The window's size in device-independent pixels."),
                                        QStringLiteral("WxH"), QStringLiteral("390x844"));
    const QCommandLineOption textScaleOption(QStringLiteral("text-scale"),
                                             QStringLiteral("Send a host theme with every text style at this multiple of its size."),
                                             QStringLiteral("FACTOR"), QStringLiteral("1"));
    parser.addOptions({outOption, backendOption, keyOption, onlyOption, sizeOption, textScaleOption});
    parser.process(app);
    if (!parser.isSet(backendOption) || !parser.isSet(keyOption)) {
        std::fprintf(stderr, "kinu_tour: --backend and --api-key are required\n");
        return 2;
    }
    // Without --only the prefix is empty, which every stop's name starts with, so the whole tour
    // runs.
    kinu::Tour::Options options{QDir(parser.value(outOption)), parser.value(backendOption), parser.value(keyOption), parser.value(onlyOption)};
    try {
        options.windowSize = kinu::windowSizeFrom(parser.value(sizeOption));
    } catch (const kinu::KinuException &e) {
        std::fprintf(stderr, "kinu_tour: --size: %s\n", qPrintable(e.message()));
        return 2;
    }
    bool scaleRead = false;
    // A text that is not a number leaves the flag false. Both bounds are allowed: 0.5 and 4 pass,
    // 0.4 is refused. At the default of 1 the tour sends no theme with its keys.
    options.textScale = parser.value(textScaleOption).toDouble(&scaleRead);
    if (!scaleRead || options.textScale < 0.5 || options.textScale > 4) {
        std::fprintf(stderr, "kinu_tour: --text-scale is a number from 0.5 to 4\n");
        return 2;
    }
    kinu::Tour tour(std::move(options));
    // run() returns the number of failed stops. It is reduced to 0 or 1 because a process status
    // keeps only its low eight bits on Unix, where 256 failures would read as success.
    return tour.run() == 0 ? 0 : 1;
}
