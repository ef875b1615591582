#pragma once

// Lowers the scheduling priority of the calling thread (its nice value
// raised by 10 on Linux), so that work done in the background (checking a
// page, searching files) takes the processor only when the window's thread
// does not need it, and a key never waits for it. Once per thread is enough;
// calling it again does nothing more.
void yieldToWindowThread();
