#pragma once

// The programs read large periods into memory (a year of statistics lines, long lists) and
// free them when the window closes. By default the C library hands freed memory back to the
// system at once, so the next window faults every page in again; on a virtual machine that
// costs as much as reading the rows. `apply` lets the process keep up to a few hundred
// megabytes of freed memory for reuse, and lets the heap's first few hundred megabytes come
// in huge pages, so even the first large window faults a few hundred times instead of tens
// of thousands. Call it once, first thing in main().
namespace HeapTuning {
void apply();
}
