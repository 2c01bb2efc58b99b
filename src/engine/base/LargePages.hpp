#pragma once

namespace engine {

// Asks the system to back the main heap with large pages where it grants them
// only on request. A mall's thousands of small objects lie scattered over tens
// of megabytes, and with small pages most of a frame's loads then wait on
// address translation. The first call also makes the heap grow in large steps,
// so that a new stretch is advised before it is first touched. Later calls cost
// a compare until the heap has grown. Main thread only; a no-op where the
// allocator or the system lacks it.
void AdviseLargeHeapPages();

}  // namespace engine
