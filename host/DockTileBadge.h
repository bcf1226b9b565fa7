#pragma once

// Shows `count` on the application's dock tile on macOS; 0 takes the badge away.
void showDockTileBadge(int count);
