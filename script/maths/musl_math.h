/* The maths functions every build compiles from musl's sources (C names,
 * so the C files and the engine's C++ agree on them). */
#ifndef KELTO_MUSL_MATH_H
#define KELTO_MUSL_MATH_H

#ifdef __cplusplus
extern "C" {
#endif

double kelto_musl_sin(double);
double kelto_musl_cos(double);
double kelto_musl_tan(double);
double kelto_musl_asin(double);
double kelto_musl_acos(double);
double kelto_musl_atan(double);
double kelto_musl_atan2(double, double);
double kelto_musl_exp(double);
double kelto_musl_exp2(double);
double kelto_musl_log(double);
double kelto_musl_log2(double);
double kelto_musl_log10(double);
double kelto_musl_pow(double, double);
double kelto_musl_hypot(double, double);
float kelto_musl_sinf(float);
float kelto_musl_cosf(float);
float kelto_musl_tanf(float);
float kelto_musl_atanf(float);
float kelto_musl_expf(float);
float kelto_musl_exp2f(float);
float kelto_musl_logf(float);
float kelto_musl_log2f(float);
float kelto_musl_log10f(float);
float kelto_musl_powf(float, float);

#ifdef __cplusplus
}
#endif

#endif
