#ifndef ENTITIES_PROGRESSPOLL_H
#define ENTITIES_PROGRESSPOLL_H

namespace entities {

// Keeps the progress box alive during long geometry work. True when the box
// is armed and the operator pressed its cancel button; without an interface
// manager (tools, tests) there is nothing to cancel.
bool ProgressCancelled();

} // namespace entities

#endif
