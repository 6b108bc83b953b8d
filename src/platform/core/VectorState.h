#pragma once
// The upper halves of the wide vector registers. Library code built for AVX
// may leave them dirty when it returns; until they are cleared, every SSE or
// x87-heavy routine of ours that follows (the step, the colour arithmetic)
// runs far slower on many processors (the AVX-SSE transition penalty). Clearing is one instruction, so it is
// done after every stretch of toolkit drawing.

// Clears the upper halves (vzeroupper) when the processor has AVX; does
// nothing elsewhere. Values in the lower halves are not needed across it.
void ClearVectorState();
