// A strip is in linked mode (L+R: one edit and one cursor move both
// channels) while its linked switch stands raised, and in separate mode
// while it is pressed in.
#pragma once

struct Strip;

bool isLinked(const Strip &s);
