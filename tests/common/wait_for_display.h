// The test processes of a run share one virtual X server. When it is busy, or between two
// clients, it can refuse a connection for a moment; a test process then waits for the server
// instead of failing before its first test.
#pragma once

// Returns when a connection to $DISPLAY succeeds, or after `seconds` (the application then
// reports the failure itself). Does nothing when no display is set or another Qt platform is
// chosen.
void zubWaitForDisplay(double seconds = 60);
