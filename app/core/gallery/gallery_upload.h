#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qor {

// What a gallery upload's object path and content type are made of.
namespace gallery {

// The base name (before the last ".") lower-cased, runs of anything but a-z
// and 0-9 made "-", trimmed of "-", cut to 40; `fallback` when nothing is left.
QString slugOf(const QString& fileName, const QString& fallback);

// The extension from the last "." on, lower-cased ("" without a ".").
QString extensionOf(const QString& fileName);

// The extension of a picked file (as extensionOf) when the part after its
// dot is one of `allowed` ("png", "jpg", ...); otherwise throws a StateError
// "Unsupported file type: <extension>", the text the upload line shows.
QString checkedExtension(const QString& fileName, const QStringList& allowed);

// Whether the bytes begin as a picture of the extension's type does: the
// PNG, JPEG, GIF or WebP signature. False for any other extension, so a
// file that only carries a picture's name is never taken for one.
bool hasImageSignature(const QString& extension, const QByteArray& bytes);

// "<owner>/<milliseconds>_<slug><extension>".
QString objectPath(const QString& owner, qint64 epochMillis, const QString& slug, const QString& extension);

// The content type of an extension (".png" -> "image/png"); empty when the
// galleries know none.
QString contentTypeOf(const QString& extension);

}  // namespace gallery
}  // namespace qor
