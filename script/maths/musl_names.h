/* Put before each of musl's maths files (musl_math.txt): the system's own
 * <math.h> first, under its own names, then every name those files define
 * given the prefix kelto_musl_, so that they sit beside the system's C
 * library (glibc natively, emscripten's musl on the web) without meeting
 * it, and the prototypes under the new names. */
#ifndef KELTO_MUSL_NAMES_H
#define KELTO_MUSL_NAMES_H

#include <math.h>

/* musl's internal declarations are marked with these. */
#ifndef hidden
#define hidden __attribute__((__visibility__("hidden")))
#endif

#define sin kelto_musl_sin
#define cos kelto_musl_cos
#define tan kelto_musl_tan
#define asin kelto_musl_asin
#define acos kelto_musl_acos
#define atan kelto_musl_atan
#define atan2 kelto_musl_atan2
#define exp kelto_musl_exp
#define exp2 kelto_musl_exp2
#define log kelto_musl_log
#define log2 kelto_musl_log2
#define log10 kelto_musl_log10
#define pow kelto_musl_pow
#define hypot kelto_musl_hypot
#define sinf kelto_musl_sinf
#define cosf kelto_musl_cosf
#define tanf kelto_musl_tanf
#define atanf kelto_musl_atanf
#define expf kelto_musl_expf
#define exp2f kelto_musl_exp2f
#define logf kelto_musl_logf
#define log2f kelto_musl_log2f
#define log10f kelto_musl_log10f
#define powf kelto_musl_powf

#define __sin kelto_musl___sin
#define __cos kelto_musl___cos
#define __tan kelto_musl___tan
#define __rem_pio2 kelto_musl___rem_pio2
#define __rem_pio2_large kelto_musl___rem_pio2_large
#define __sindf kelto_musl___sindf
#define __cosdf kelto_musl___cosdf
#define __tandf kelto_musl___tandf
#define __rem_pio2f kelto_musl___rem_pio2f
#define __math_oflow kelto_musl___math_oflow
#define __math_uflow kelto_musl___math_uflow
#define __math_xflow kelto_musl___math_xflow
#define __math_invalid kelto_musl___math_invalid
#define __math_divzero kelto_musl___math_divzero
#define __math_oflowf kelto_musl___math_oflowf
#define __math_uflowf kelto_musl___math_uflowf
#define __math_xflowf kelto_musl___math_xflowf
#define __math_invalidf kelto_musl___math_invalidf
#define __math_divzerof kelto_musl___math_divzerof
#define __exp_data kelto_musl___exp_data
#define __exp2f_data kelto_musl___exp2f_data
#define __log_data kelto_musl___log_data
#define __log2_data kelto_musl___log2_data
#define __logf_data kelto_musl___logf_data
#define __log2f_data kelto_musl___log2f_data
#define __pow_log_data kelto_musl___pow_log_data
#define __powf_log2_data kelto_musl___powf_log2_data
/* Declared by musl's libm.h though none of these files defines them; some
 * meet glibc's own declarations of other kinds. */
#define __sinl kelto_musl___sinl
#define __cosl kelto_musl___cosl
#define __tanl kelto_musl___tanl
#define __rem_pio2l kelto_musl___rem_pio2l
#define __polevll kelto_musl___polevll
#define __p1evll kelto_musl___p1evll
#define __expo2 kelto_musl___expo2
#define __expo2f kelto_musl___expo2f
#define __signgam kelto_musl___signgam
#define __lgamma_r kelto_musl___lgamma_r
#define __lgammaf_r kelto_musl___lgammaf_r
#define __math_invalidl kelto_musl___math_invalidl

#include "script/maths/musl_math.h"

#endif
