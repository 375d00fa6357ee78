#pragma once

namespace ber {

// Called once at the start of a program. The printouts build every PDF page
// in a buffer of a few hundred kilobytes that Qt grows, compresses and frees;
// with the C library's default heap settings each such buffer is mapped from
// the kernel and handed back page by page, so a thousand pages of wage cards
// spent a fifth of their time in page faults. Keeping freed memory in the
// heap (it is reused by the next page) removes that; peak memory is not
// raised, as the same buffers are reused.
void kupac_hangolas();

}  // namespace ber
