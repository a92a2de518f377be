// Walks the module through its screens and writes one screenshot of each, 390 x 844 at device pixel ratio 2.

#include "tour.h"

#include <QCommandLineParser>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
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
    parser.addOptions({outOption, backendOption, keyOption, onlyOption});
    parser.process(app);
    if (!parser.isSet(backendOption) || !parser.isSet(keyOption)) {
        std::fprintf(stderr, "kinu_tour: --backend and --api-key are required\n");
        return 2;
    }
    kinu::Tour tour({QDir(parser.value(outOption)), parser.value(backendOption), parser.value(keyOption), parser.value(onlyOption)});
    return tour.run() == 0 ? 0 : 1;
}
