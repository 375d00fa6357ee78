#pragma once
// Cutting one PDF document of the page engine into documents of consecutive
// pages, each complete on its own. Filing payslips one file each draws the
// whole batch as one document and cuts it here: the fonts are embedded once
// for the batch (Qt builds an embedded font anew for every document it
// writes, and that is most of the cost of a small document) and every part
// carries the same embedded fonts, objects copied byte for byte.
//
// Only the plain structure the page engine's PDF writer produces is cut: one
// cross-reference table, a flat page tree, no object streams, no encryption.
// Anything else is refused as a whole, before any part is made, and the
// caller draws each part as a document of its own instead.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ber::reports {

// Cuts `pdf` into parts of `oldalak[0]`, `oldalak[1]`, ... pages, in page
// order (they must add up to the document's pages), and hands each part to
// `resz` with its index. False, having handed over nothing, when the
// document is not of the expected structure.
bool pdf_darabolas(std::string_view pdf, const std::vector<int>& oldalak,
                   const std::function<void(std::size_t, std::string&&)>& resz);

}  // namespace ber::reports
