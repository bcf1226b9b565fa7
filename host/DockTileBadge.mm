#include "DockTileBadge.h"

#import <AppKit/AppKit.h>

void showDockTileBadge(int count) {
    NSString* label = count > 0 ? [NSString stringWithFormat:@"%d", count] : nil;
    [[NSApp dockTile] setBadgeLabel:label];
}
