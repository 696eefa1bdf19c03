// Several independent points carried through the same equations at once:
// a value per point ("lane"), the arithmetic written as for one point. Each
// operation is the same IEEE operation on every lane, in the order the
// expression gives, so a lane's result is the one the scalar equation gives,
// bit for bit; the compiler is free to do the lanes with vector instructions.
// The mathematics functions are called lane by lane, only for the lanes a
// mask selects (the others keep 0), so that the calls of one step stand side
// by side and overlap.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

constexpr int k_lanes = 4;

struct alignas(16) Lanes {
    double v[k_lanes];

    double& operator[](int l) { return v[l]; }
    double operator[](int l) const { return v[l]; }
};

// Lanes taking part in a step. The four flags are read as one word for the
// tests of the whole mask (a bool is one byte holding 0 or 1).
struct LaneMask {
    bool on[k_lanes];

    std::uint32_t word() const
    {
        std::uint32_t w;
        std::memcpy(&w, on, sizeof w);
        return w;
    }
    bool all() const { return word() == 0x01010101u; }
    bool any() const { return word() != 0u; }
};
static_assert(sizeof(bool) == 1 && k_lanes * sizeof(bool) == sizeof(std::uint32_t),
              "a mask is one 32-bit word");

// Lanes 0 to count - 1.
inline LaneMask first_lanes(int count)
{
    LaneMask m;
    for (int l = 0; l < k_lanes; ++l) m.on[l] = l < count;
    return m;
}

// The lanes where test(l) holds.
template <typename Test>
inline LaneMask where(Test test)
{
    LaneMask m;
    for (int l = 0; l < k_lanes; ++l) m.on[l] = test(l);
    return m;
}

inline LaneMask both(const LaneMask& a, const LaneMask& b)
{
    LaneMask m;
    for (int l = 0; l < k_lanes; ++l) m.on[l] = a.on[l] && b.on[l];
    return m;
}

inline Lanes broadcast(double x)
{
    Lanes r;
    for (int l = 0; l < k_lanes; ++l) r.v[l] = x;
    return r;
}

#define ORV_LANES_OPERATOR(op)                                                \
    inline Lanes operator op(const Lanes& a, const Lanes& b)                  \
    {                                                                         \
        Lanes r;                                                              \
        for (int l = 0; l < k_lanes; ++l) r.v[l] = a.v[l] op b.v[l];          \
        return r;                                                             \
    }                                                                         \
    inline Lanes operator op(double a, const Lanes& b)                        \
    {                                                                         \
        Lanes r;                                                              \
        for (int l = 0; l < k_lanes; ++l) r.v[l] = a op b.v[l];               \
        return r;                                                             \
    }                                                                         \
    inline Lanes operator op(const Lanes& a, double b)                        \
    {                                                                         \
        Lanes r;                                                              \
        for (int l = 0; l < k_lanes; ++l) r.v[l] = a.v[l] op b;               \
        return r;                                                             \
    }

ORV_LANES_OPERATOR(+)
ORV_LANES_OPERATOR(-)
ORV_LANES_OPERATOR(*)
ORV_LANES_OPERATOR(/)
#undef ORV_LANES_OPERATOR

inline Lanes operator-(const Lanes& a)
{
    Lanes r;
    for (int l = 0; l < k_lanes; ++l) r.v[l] = -a.v[l];
    return r;
}

inline Lanes sqrt(const Lanes& a)
{
    Lanes r;
    for (int l = 0; l < k_lanes; ++l) r.v[l] = std::sqrt(a.v[l]);
    return r;
}

inline Lanes fabs(const Lanes& a)
{
    Lanes r;
    for (int l = 0; l < k_lanes; ++l) r.v[l] = std::fabs(a.v[l]);
    return r;
}

// b where the mask is on, a elsewhere.
inline Lanes select(const LaneMask& m, const Lanes& b, const Lanes& a)
{
    if (m.all()) return b;
    if (!m.any()) return a;
    Lanes r;
    for (int l = 0; l < k_lanes; ++l) r.v[l] = m.on[l] ? b.v[l] : a.v[l];
    return r;
}

// The mathematics functions on the masked lanes. Most often every lane
// takes part; that case is a plain run of calls.

template <typename F>
inline Lanes on_lanes(const LaneMask& m, F f)
{
    Lanes r;
    if (m.all()) {
        for (int l = 0; l < k_lanes; ++l) r.v[l] = f(l);
    } else {
        for (int l = 0; l < k_lanes; ++l) r.v[l] = m.on[l] ? f(l) : 0.0;
    }
    return r;
}

// Sine and cosine of one angle, in one call where the run time has one.
[[gnu::noinline]] inline void sin_cos(double x, double& s, double& c)
{
    s = std::sin(x);
    c = std::cos(x);
}

inline void sin_cos(const LaneMask& m, const Lanes& x, Lanes& s, Lanes& c)
{
    if (m.all()) {
        for (int l = 0; l < k_lanes; ++l) {
            s.v[l] = std::sin(x.v[l]);
            c.v[l] = std::cos(x.v[l]);
        }
        return;
    }
    for (int l = 0; l < k_lanes; ++l) {
        s.v[l] = 0.0;
        c.v[l] = 0.0;
        if (m.on[l]) sin_cos(x.v[l], s.v[l], c.v[l]);
    }
}

inline Lanes sin(const LaneMask& m, const Lanes& x)
{
    return on_lanes(m, [&](int l) { return std::sin(x.v[l]); });
}

inline Lanes cos(const LaneMask& m, const Lanes& x)
{
    return on_lanes(m, [&](int l) { return std::cos(x.v[l]); });
}

inline Lanes atan2(const LaneMask& m, const Lanes& y, const Lanes& x)
{
    return on_lanes(m, [&](int l) { return std::atan2(y.v[l], x.v[l]); });
}

inline Lanes pow(const LaneMask& m, const Lanes& x, double y)
{
    return on_lanes(m, [&](int l) { return std::pow(x.v[l], y); });
}
