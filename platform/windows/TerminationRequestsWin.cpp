#include "platform/TerminationRequests.h"

namespace dudi {

// On Windows the end of the session reaches the program as WM_QUERYENDSESSION/WM_ENDSESSION,
// which Qt turns into commitDataRequest and the bar's close; there are no signals to catch.
void listenForTerminationRequests(QObject*, std::function<void()>) {}

} // namespace dudi
