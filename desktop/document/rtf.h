// The rich text of native model files: a clean subset of RTF (font and
// colour tables, paragraphs, bold, italic, underline, strike, size) written
// from and read into the editor's document. Reading is tolerant: unknown
// control words and destinations are skipped; an embedded object group is
// kept as an opaque anchor and written back unchanged.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace desk {

// The character format property that holds an embedded object's RTF group.
inline constexpr int kObjectGroupProperty = 0x100000 + 1;

QByteArray WriteRtf(const QTextDocument& doc);
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc);

}  // namespace desk
