#pragma once
// Reading the catalogue document a slice at a time. The parser's buffers cost several bytes per byte
// of text they parse, more than the records they make, so the document is read list by list and each
// list some entries at a time: the parser then holds one slice, never the whole document.
//
// The text is cut only at its top level: every byte between the parts is checked here and every byte
// inside them by the reader, so a document reads in parts exactly when it reads whole, and each part
// reads as the same member of the same document would (the same nesting, the same member paths in
// error lines, a bad entry skipped alone); an error line's excerpt of the text is of its part. A document
// whose top level is not a plain object of distinct members (a list named twice or in other letter case, an
// escaped name, anything after the object) is left to the whole read.
#include <cstddef>
#include <string_view>

#include "core/HWPattern.h"

namespace pcw {

enum class PartsRead {
    Read,     // `out` holds the document
    NotJson,  // a part is not JSON (the reader logged why); nothing to keep
    ReadWhole // not a document this reads in parts: read it whole
};

// Slices hold about this many bytes of entries: the parser's buffers stay this small, and reused, so
// even the shipped catalogue touches less fresh memory (and starts faster) than a whole parse.
inline constexpr std::size_t kCatalogueSliceBytes = std::size_t{16} << 10;

PartsRead ReadHWPatternInParts(std::string_view json, HWPattern& out,
                               std::size_t sliceBytes = kCatalogueSliceBytes);

} // namespace pcw
