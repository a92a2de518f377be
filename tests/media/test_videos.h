#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace kinu::testing {

// A real H.264 clip (2 s, 160 x 120, 10 frames a second) made by ffmpeg in `dir`; its bytes, or empty when
// ffmpeg is missing or fails (the caller skips then).
inline QByteArray makeTestVideo(const QString &dir, const QString &name = QStringLiteral("clip.mp4"))
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString out = QDir(dir).filePath(name);
    QProcess process;
    process.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "2", "-c:v", "libx264",
                           "-pix_fmt", "yuv420p", out});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kinu::testing
