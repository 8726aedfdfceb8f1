#pragma once

namespace kelmora::test {

// Raises the floating-point exception flags overflow, division by zero and invalid, where the
// processor has them; false where it has none (WebAssembly). The build picks one of
// raised_flags_fenv.cpp and raised_flags_wasm.cpp.
bool raiseFloatingPointFlags();

// Clears every floating-point exception flag raised.
void clearFloatingPointFlags();

} // namespace kelmora::test
