#pragma once
// The drawing surface of the frame.

// Clears the whole surface to black.
void ClearCanvas();
