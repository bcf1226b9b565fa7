#pragma once

namespace zelk {

class AppRouter;

// Start-up allocates far more than it keeps (compiling the screens, the first frames' shaders,
// reading the first answers). Once the start-up screen has handed over and the first screens
// have settled, the memory freed meanwhile goes back to the system instead of staying
// resident for the life of the process.
void releaseStartupMemoryAfterHandover(AppRouter& router);

} // namespace zelk
