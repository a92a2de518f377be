#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kinu::testing {

// Runs ffmpeg to write `dir`/`name` from the given input and codec arguments; the file's bytes, or empty when
// ffmpeg is missing or fails (the caller skips then).
inline QByteArray makeWithFfmpeg(const QString &dir, const QString &name, const QStringList &arguments)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString out = QDir(dir).filePath(name);
    QProcess process;
    process.start(ffmpeg, QStringList{"-v", "error", "-y"} + arguments + QStringList{out});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real H.264 clip (2 s, 160 x 120, 10 frames a second) made by ffmpeg in `dir`.
inline QByteArray makeTestVideo(const QString &dir, const QString &name = QStringLiteral("clip.mp4"))
{
    return makeWithFfmpeg(dir, name, {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

// A real MP3 sound (a 1 s tone, mono) made by ffmpeg in `dir`.
inline QByteArray makeTestSound(const QString &dir, const QString &name = QStringLiteral("tone.mp3"))
{
    return makeWithFfmpeg(dir, name, {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "64k"});
}

} // namespace kinu::testing
