// The message loop: pending events first, then the idle handler, then a wait until the next
// tick is due or an event arrives.
#pragma once

namespace marovane {

class TMarovaneFm;

void RunMessageLoop(TMarovaneFm& fm);

}  // namespace marovane
