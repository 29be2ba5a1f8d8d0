#include "engine/base/json/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vellomar::json {

namespace {

    // Digits and decimal exponent of the shortest round-trip text: value = digits × 10^k.
    struct Decimal {
        char digits[24];
        int length = 0;
        int k = 0;
    };

    template <class F> Decimal shortest(F v)
    {
        char buf[48];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        Decimal d;
        char const* p = buf;
        char const* end = res.ptr;
        for (; p < end && *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9')
                d.digits[d.length++] = *p;
        }
        int exp = 0;
        if (p < end)
            std::from_chars(p + 1 + (p[1] == '+'), end, exp);
        d.k = exp - (d.length - 1);
        return d;
    }

    template <class F> size_t format(F v, char* out, int max_plain)
    {
        size_t n = 0;
        if (std::signbit(v))
            out[n++] = '-';
        if (v == 0) {
            std::memcpy(out + n, "0.0", 3);
            return n + 3;
        }
        Decimal d = shortest(v < 0 ? -v : v);
        int const length = d.length;
        int const kk = length + d.k; // 10^(kk-1) <= |v| < 10^kk
        if (d.k >= 0 && kk <= max_plain) {
            std::memcpy(out + n, d.digits, length);
            n += length;
            for (int i = length; i < kk; ++i)
                out[n++] = '0';
            out[n++] = '.';
            out[n++] = '0';
        } else if (kk > 0 && kk <= max_plain) {
            std::memcpy(out + n, d.digits, kk);
            n += kk;
            out[n++] = '.';
            std::memcpy(out + n, d.digits + kk, length - kk);
            n += length - kk;
        } else if (kk > (sizeof(F) == 4 ? -6 : -5) && kk <= 0) {
            out[n++] = '0';
            out[n++] = '.';
            for (int i = kk; i < 0; ++i)
                out[n++] = '0';
            std::memcpy(out + n, d.digits, length);
            n += length;
        } else {
            out[n++] = d.digits[0];
            if (length > 1) {
                out[n++] = '.';
                std::memcpy(out + n, d.digits + 1, length - 1);
                n += length - 1;
            }
            out[n++] = 'e';
            n += std::to_chars(out + n, out + n + 8, kk - 1).ptr - (out + n);
        }
        return n;
    }

}

size_t format_f32(float v, char* out) { return format(v, out, 13); }
size_t format_f64(double v, char* out) { return format(v, out, 16); }

size_t format_u64(uint64_t v, char* out) { return std::to_chars(out, out + kNumberTextMax, v).ptr - out; }
size_t format_i64(int64_t v, char* out) { return std::to_chars(out, out + kNumberTextMax, v).ptr - out; }

}
