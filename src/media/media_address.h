#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kinu {

// The one reading of a media address (a video, picture or voice clip the backend names), for every part of the
// module that fetches, caches, shows or plays one, so an address is either usable everywhere or nowhere.
//
// Read as leniently as a browser's address bar reads it: blanks around it are dropped; blanks, "|" and other
// characters an address may not hold are percent-encoded; "%20" and other escapes stay as they are; letters beyond
// ASCII are kept (and sent UTF-8 encoded). "Glute Bridge.mp4" and "Glute%20Bridge.mp4" are the same address.
// Only an http or https address with a host is a media address.
std::optional<QUrl> mediaAddress(const QString &text);

} // namespace kinu
