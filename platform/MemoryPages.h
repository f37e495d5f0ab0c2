#pragma once

namespace zv {

// Asks the C library for transparent huge pages on its heap. Loading a large catalogue spends
// most of its time faulting in fresh heap pages; 2 MB pages cut those faults by 512. glibc reads
// this setting only at process start, so the program starts itself once more with it set.
// Call first thing in main(); does nothing where the platform has no such setting, when the
// setting is already there, or when ZELVADOR_SMALL_PAGES is set.
void PreferLargeMemoryPages(char** argv);

} // namespace zv
