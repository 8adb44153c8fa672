#include "toolkit/event_dispatcher.h"

namespace QuorTools {

EventDispatcher& EventDispatcher::instance() {
  static EventDispatcher* bus = new EventDispatcher();  // lives to the end of the process
  return *bus;
}

}  // namespace QuorTools
