#pragma once

// The program's start-up: initialise, title, the seven windows in their
// creation order, run; always returns 0, also after an error box.
int lessonMain();
