#pragma once
// Work shared out over several threads at once, on threads kept between
// calls: in this system starting and ending a thread costs about as much as
// reading a hundred file headers, and a catalog is read on every choice.

#include <cstddef>
#include <functional>

namespace mrlib {

// Runs `work` on `threads` threads at once, the calling one among them, and
// returns once every one has finished it; fewer when the system has no more
// threads to give. The work shares itself out (each run takes what is not
// taken yet) and must neither throw nor call this again. Calls from several
// threads take their turns.
void runtogether(size_t threads, const std::function<void()>& work);

}  // namespace mrlib
