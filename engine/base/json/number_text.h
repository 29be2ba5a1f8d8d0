#pragma once
// Number texts of the JSON writers: the shortest decimal text that reads back as the same
// value. Whole numbers keep a fraction ("12.0"); very large and very small magnitudes use
// an exponent ("1e20", "1.5e-7"). 32-bit floats switch to the exponent form earlier than
// 64-bit ones, since they carry fewer digits.

#include <cstddef>
#include <cstdint>

namespace vellomar::json {

// Longest text any of the functions below writes.
inline constexpr size_t kNumberTextMax = 32;

// Finite values only; the writers put null in place of the others.
size_t format_f32(float v, char* out);
size_t format_f64(double v, char* out);
size_t format_u64(uint64_t v, char* out);
size_t format_i64(int64_t v, char* out);

}
