// The arithmetic shared by the record walks and the contiguous training
// layout, so that both give the same bits: every float expression in float,
// left to right; only the exponential in double, rounded to float once.
#ifndef ENGINE_NETCALC_H
#define ENGINE_NETCALC_H

#include <cmath>

#include "engine/netbas.h"

// The sigmoid's value from e = exp(-x), x the neuron's net input less its
// threshold.
inline float fnsigmfrom(Boolean unipol, double e) {
  if (unipol) return static_cast<float>(1.0 / (1.0 + e));
  return static_cast<float>(2.0 / (1.0 + e) - 1.0);
}

// Output of a neuron with function func for x = inval - thres. An INP neuron
// passes inval on; an unknown function keeps the old output.
inline float fnfuncval(int16 func, Boolean unipol, float x, float oldout, float inval) {
  switch (func) {
    case HLIM:
      if (unipol) return x > 0.0f ? 1.0f : (x < 0.0f ? 0.0f : 0.5f);
      return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
    case THRES:
      // A step at the threshold.
      if (x >= 0.0f) return 1.0f;
      return unipol ? 0.0f : -1.0f;
    case SIGM:
      return fnsigmfrom(unipol, std::exp(-static_cast<double>(x)));
    case INP:
      return inval;
    default:
      return oldout;
  }
}

// Derivative factor of a sender with output o, as the error term passes back.
inline float fnderiv(Boolean unipol, float o) {
  if (unipol) return o * (1.0f - o);
  return (1.0f - o * o) * 0.5f;
}

// A sigmoid's output as the batch rules take its derivative: kept within
// 0.01..0.99 (bipolar -0.98..0.98), so that a neuron saturated on the wrong
// side keeps a slope of at least 0.0099 (bipolar 0.0198) instead of almost 0.
inline float fnflatclip(Boolean unipol, float o) {
  const float hi = unipol ? 0.99f : 0.98f;
  const float lo = unipol ? 0.01f : -0.98f;
  return o > hi ? hi : (o < lo ? lo : o);
}

// Error term of an output neuron with target t and output o, its derivative
// taken at od (o itself but in the batch rules).
inline float fnoutdeltaat(Boolean unipol, float t, float o, float od) {
  if (unipol) return (t - o) * (1.0f - od) * od;
  return (t - o) * 0.5f * (1.0f - od * od);
}

// Error term of an output neuron with target t and output o.
inline float fnoutdelta(Boolean unipol, float t, float o) { return fnoutdeltaat(unipol, t, o, o); }

// Perceptron step of an output neuron, a sigmoid's derivative taken at od;
// F when its function has none. THRES neurons learn as hard limiters.
inline Boolean fnperstepat(int16 func, Boolean unipol, float t, float o, float od, float eta,
                           float* s) {
  switch (func) {
    case HLIM:
    case THRES:
      *s = unipol ? (t - o) * eta : eta * 0.5f * (t - o);
      return T;
    case SIGM:
      *s = unipol ? (t - o) * eta * od * (1.0f - od) : (t - o) * eta * 0.5f * (1.0f - od * od);
      return T;
    default:
      return F;
  }
}

// Perceptron step of an output neuron; F when its function has none.
inline Boolean fnperstep(int16 func, Boolean unipol, float t, float o, float eta, float* s) {
  return fnperstepat(func, unipol, t, o, o, eta, s);
}

#endif
