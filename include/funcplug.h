/* funcplug.h: everything a host of funcplug needs, in C89 (and C++).
 *
 * funcplug.dll (32-bit Windows), funcplug64.dll (64-bit Windows) and libfuncplug.so (Linux) export
 * twelve plug-in entry points and seventy function exports by their plain names, with the C calling
 * convention. A host stores an argument text with SetFile ("3|4"), calls one get... export (no
 * arguments, no result), and reads the result text with GetFile ("5").
 *
 * The rules a host follows (README.md, "Using the DLL from a host", shows them at work, and the
 * source tree's examples/windows_host.c follows them all):
 *
 * - One unit of work at a time. SetFile, one get... call and the GetFile after it form one unit
 *   that must not interleave with another: every export works on the one FileText, and the module
 *   has no locks. Call it from one thread at a time.
 * - SetFile and SetPath copy the text: the host's buffer is free again when they return. GetFile
 *   returns a pointer to FileText's own characters (never null): valid until the next SetFile, the
 *   next get... call or the unloading; copy the text to keep it. The texts of Copyright,
 *   GetShortInfo and GetInfo stay valid until the unloading.
 * - The control word. Every export computes under the calling thread's x87 control word at the
 *   moment of the call and never changes it. The word decides which conditions fault and the
 *   precision of every operation, so results differ: getExp of "1" gives "2.71828182845905" under
 *   0x1372 (64-bit precision) and "2.71828182845904" under 0x027F (53-bit); getCoTan of "0"
 *   faults under 0x1372 and gives "INF" under 0x027F.
 * - Failures leave an export as exceptions, never as result codes, and no result is written: a
 *   module exception (code FUNCPLUG_MODULE_EXCEPTION) whose parameter [1] is an exception object,
 *   or a processor fault (FUNCPLUG_STATUS_...) passing through unchanged. After either,
 *   FileText holds the argument text without the fields cut so far: GetFile gives "" after
 *   getSLNDepreciation of "1000|100|0", "0" after getCoTan of "0" (single-field and list
 *   arguments are never cut). The host ends the object of a module exception (see
 *   FUNCPLUG_END_EXCEPTION) and resets the x87 unit after a fault (see the processor faults). It
 *   may leave the export by unwinding or by a longjmp from a vectored handler: a call abandoned at
 *   any instruction holds nothing in the module.
 * - The version resource's strings are in code page 1251 (Russian, table 041904E3).
 *   VerQueryValueW returns them intact; VerQueryValueA turns the Cyrillic of FileDescription into
 *   question marks unless the system's ANSI code page is 1251.
 *
 * Reads the same under MinGW GCC, Clang and MSVC: anything compiler-specific stands inside #if.
 */
#ifndef FUNCPLUG_H
#define FUNCPLUG_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calling convention of every export. */
#if defined(_WIN32)
#define FUNCPLUG_CALL __cdecl
#else
#define FUNCPLUG_CALL
#endif

/* ---- module exceptions ------------------------------------------------------------------------ */

/* The code of a module exception: a structured exception on Windows, non-continuable, with seven
 * parameters. A host reads two of them: [0] the raise address inside the module, [1] the exception
 * object. Its handler reads Kind and Message of the object, then ends it with
 * FUNCPLUG_END_EXCEPTION; the x87 unit needs no reset after a module exception. */
#define FUNCPLUG_MODULE_EXCEPTION 0x0EEDFADEu
#define FUNCPLUG_NONCONTINUABLE 1u
#define FUNCPLUG_MODULE_EXCEPTION_PARAMETERS 7u
#define FUNCPLUG_RAISE_ADDRESS_PARAMETER 0
#define FUNCPLUG_EXCEPTION_OBJECT_PARAMETER 1

/* The kind of an exception object (its Kind field), with the message it carries. */
enum funcplug_kind {
    FUNCPLUG_KIND_OUT_OF_MEMORY = 2,            /* "Out of memory": a memory request cannot be met */
    FUNCPLUG_KIND_IN_OUT_ERROR = 3,             /* an input/output failure, its code in IoResultCode */
    FUNCPLUG_KIND_EXTERNAL_EXCEPTION = 4,       /* "External exception %x": an unmapped system code */
    FUNCPLUG_KIND_DIVISION_BY_ZERO = 6,         /* "Division by zero": integer division */
    FUNCPLUG_KIND_RANGE_ERROR = 7,              /* "Range check error": a list too long */
    FUNCPLUG_KIND_INTEGER_OVERFLOW = 8,         /* "Integer overflow": getSumInt */
    FUNCPLUG_KIND_ARGUMENT_ERROR = 10,          /* a kernel routine refused its arguments; the message
                                                   is its name: "SLNDepreciation", "Mean", ... */
    FUNCPLUG_KIND_INVALID_OPERATION = 11,       /* "Invalid floating point operation" */
    FUNCPLUG_KIND_FLOAT_DIVISION_BY_ZERO = 12,  /* "Division by zero" */
    FUNCPLUG_KIND_FLOAT_OVERFLOW = 13,          /* "Floating point overflow" */
    FUNCPLUG_KIND_FLOAT_UNDERFLOW = 14,         /* "Floating point underflow" */
    FUNCPLUG_KIND_INVALID_POINTER = 15,         /* "Invalid pointer operation" */
    FUNCPLUG_KIND_INVALID_CAST = 16,            /* "Invalid class typecast" */
    FUNCPLUG_KIND_ACCESS_VIOLATION = 18,        /* "Access violation at address ..." */
    FUNCPLUG_KIND_PRIVILEGED_INSTRUCTION = 19,  /* "Privileged instruction" */
    FUNCPLUG_KIND_STACK_OVERFLOW = 20,          /* "Stack overflow" */
    FUNCPLUG_KIND_CONTROL_C = 21,               /* "^C" */
    FUNCPLUG_KIND_VARIANT_ERROR = 22,           /* "EVariant" */
    FUNCPLUG_KIND_ASSERTION_FAILED = 25,        /* "MESSAGE (FILE, line N)" */
    FUNCPLUG_KIND_INTERFACE_NOT_SUPPORTED = 27, /* "Interface not supported" */
    FUNCPLUG_KIND_SAFECALL_EXCEPTION = 32       /* "Exception in safecall method" */
};

/* Ends an exception object: FUNCPLUG_END_EXCEPTION(object), `object` a pointer to
 * struct funcplug_exception (evaluated twice). The host owns every object it receives and ends it
 * exactly once, after its last read of Kind and Message; an object not ended is leaked, and free()
 * is wrong for it: it belongs to the module's allocator.
 *
 * The call goes to the class's virtual destructor, the second entry of the table the object's first
 * field points at: it runs DestroyNotify if set and frees the object with the module's own
 * allocator. On 32-bit Windows that destructor is thiscall (`this` in ECX, callee cleans up); with
 * no other argument, fastcall with an unused second argument (EDX) makes the same call, and every
 * Windows C compiler knows fastcall. */
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
typedef void(__fastcall *funcplug_destructor)(void *object, void *unused);
#define FUNCPLUG_END_EXCEPTION(object) ((object)->virtual_table[1]((void *)(object), (void *)0))
#else
typedef void (*funcplug_destructor)(void *object);
#define FUNCPLUG_END_EXCEPTION(object) ((object)->virtual_table[1]((void *)(object)))
#endif

/* The exception object, as a host reads it from parameter [1]. Offsets in bytes:
 *
 *   field                 32-bit  64-bit
 *   virtual_table              0       0
 *   Kind                       4       8
 *   IoResultCode               8      12
 *   Message                   12      16
 *   OsRecord                  16      24
 *   Reserved                  20      32
 *   DestroyNotify             24      40
 *   DestroyNotifyContext      28      48
 *   (size)                    32      56
 */
struct funcplug_exception {
    const funcplug_destructor *virtual_table;
    unsigned char Kind;           /* enum funcplug_kind */
    unsigned int IoResultCode;    /* kind 3: the input/output result code; 0 otherwise */
    const char *Message;          /* NUL-terminated; owned by the object */
    const void *OsRecord;         /* the system exception record the object was made from, or null */
    unsigned int Reserved;
    void(FUNCPLUG_CALL *DestroyNotify)(void *context, void *object); /* called first by the destructor */
    void *DestroyNotifyContext;
};

/* The layout above, checked at compile time for the width being compiled. */
#define FUNCPLUG_CHECK_(name, condition) typedef char funcplug_check_##name[(condition) ? 1 : -1]
#define FUNCPLUG_AT_(field, on32, on64) \
    (offsetof(struct funcplug_exception, field) == (sizeof(void *) == 4 ? (on32) : (on64)))
FUNCPLUG_CHECK_(int_width, sizeof(unsigned int) == 4);
FUNCPLUG_CHECK_(Kind, FUNCPLUG_AT_(Kind, 4, 8));
FUNCPLUG_CHECK_(IoResultCode, FUNCPLUG_AT_(IoResultCode, 8, 12));
FUNCPLUG_CHECK_(Message, FUNCPLUG_AT_(Message, 12, 16));
FUNCPLUG_CHECK_(OsRecord, FUNCPLUG_AT_(OsRecord, 16, 24));
FUNCPLUG_CHECK_(Reserved, FUNCPLUG_AT_(Reserved, 20, 32));
FUNCPLUG_CHECK_(DestroyNotify, FUNCPLUG_AT_(DestroyNotify, 24, 40));
FUNCPLUG_CHECK_(DestroyNotifyContext, FUNCPLUG_AT_(DestroyNotifyContext, 28, 48));
FUNCPLUG_CHECK_(size, sizeof(struct funcplug_exception) == (sizeof(void *) == 4 ? 32 : 56));
#undef FUNCPLUG_AT_
#undef FUNCPLUG_CHECK_

/* POSIX builds have no structured exceptions: there a module exception leaves an export as a C++
 * exception of this type, carrying what a Windows host finds in its exception record. */
struct funcplug_raise {
    unsigned int code;            /* FUNCPLUG_MODULE_EXCEPTION */
    unsigned int flags;           /* FUNCPLUG_NONCONTINUABLE */
    const void *address;          /* the raise address */
    unsigned int parameter_count; /* FUNCPLUG_MODULE_EXCEPTION_PARAMETERS */
    size_t parameters[15];        /* [0] the raise address, [1] the exception object */
};

/* ---- processor faults ------------------------------------------------------------------------- */

/* The codes with which faults pass through an export, as Windows reports them (its STATUS_ names
 * without the prefix); a POSIX host receives SIGFPE or SIGSEGV instead. An x87 condition raises
 * only where the calling thread's control word unmasks it.
 *
 * After a fault the host resets the x87 unit before its next floating-point instruction: FNINIT,
 * then FLDCW of its own control word. The fault leaves the module's operands on the register stack
 * and the condition's flags set: without the reset the next call faults at once with the same
 * code, and clearing the flags alone (FNCLEX) lets the stack fill up until every call fails with
 * FUNCPLUG_STATUS_FLOAT_STACK_CHECK. */
#define FUNCPLUG_STATUS_ACCESS_VIOLATION 0xC0000005u
#define FUNCPLUG_STATUS_ARRAY_BOUNDS_EXCEEDED 0xC000008Cu
#define FUNCPLUG_STATUS_FLOAT_DENORMAL_OPERAND 0xC000008Du
#define FUNCPLUG_STATUS_FLOAT_DIVIDE_BY_ZERO 0xC000008Eu
#define FUNCPLUG_STATUS_FLOAT_INEXACT_RESULT 0xC000008Fu
#define FUNCPLUG_STATUS_FLOAT_INVALID_OPERATION 0xC0000090u
#define FUNCPLUG_STATUS_FLOAT_OVERFLOW 0xC0000091u
#define FUNCPLUG_STATUS_FLOAT_STACK_CHECK 0xC0000092u
#define FUNCPLUG_STATUS_FLOAT_UNDERFLOW 0xC0000093u
#define FUNCPLUG_STATUS_INTEGER_DIVIDE_BY_ZERO 0xC0000094u
#define FUNCPLUG_STATUS_INTEGER_OVERFLOW 0xC0000095u
#define FUNCPLUG_STATUS_PRIVILEGED_INSTRUCTION 0xC0000096u
#define FUNCPLUG_STATUS_STACK_OVERFLOW 0xC00000FDu

/* ---- the exports ------------------------------------------------------------------------------ */

/* The types of the exports, for a host that finds them with GetProcAddress or dlsym. */
typedef void(FUNCPLUG_CALL *funcplug_function)(void);                /* get..., Settings, Draw, ... */
typedef void(FUNCPLUG_CALL *funcplug_set_text)(const char *text);    /* SetFile, SetPath */
typedef const char *(FUNCPLUG_CALL *funcplug_get_text)(void);        /* GetFile, GetInfo, ... */
typedef int(FUNCPLUG_CALL *funcplug_get_type)(void);                 /* GetType */
typedef void(FUNCPLUG_CALL *funcplug_set_data)(void *value);         /* SetData */
typedef void *(FUNCPLUG_CALL *funcplug_get_data)(void);              /* GetData */

/* funcplug:generated:begin (made from the module's lists by funcplug_header; do not edit) */

/* The twelve plug-in entry points. */
void FUNCPLUG_CALL Settings(void);
const char* FUNCPLUG_CALL Copyright(void);
const char* FUNCPLUG_CALL GetShortInfo(void);
const char* FUNCPLUG_CALL GetInfo(void);
int FUNCPLUG_CALL GetType(void);
void FUNCPLUG_CALL SetParentWindow(void);
void FUNCPLUG_CALL Draw(void);
void FUNCPLUG_CALL SetPath(const char* text);
void FUNCPLUG_CALL SetFile(const char* text);
const char* FUNCPLUG_CALL GetFile(void);
void FUNCPLUG_CALL SetData(void* value);
void* FUNCPLUG_CALL GetData(void);

/* The function exports: FileText holds the argument fields before the call, the result after it. */
/* Elementary */
void FUNCPLUG_CALL getDegToRad(void); /* x: degrees to radians */
void FUNCPLUG_CALL getRadToDeg(void); /* x: radians to degrees */
void FUNCPLUG_CALL getGradToRad(void); /* x: grads (400 to the turn) to radians */
void FUNCPLUG_CALL getRadToGrad(void); /* x: radians to grads */
void FUNCPLUG_CALL getCycleToRad(void); /* x: cycles (1 to the turn) to radians */
void FUNCPLUG_CALL getRadToCycle(void); /* x: radians to cycles */
void FUNCPLUG_CALL getsinus(void); /* x: sine of x degrees */
void FUNCPLUG_CALL getcosinus(void); /* x: cosine of x degrees */
void FUNCPLUG_CALL gettangens(void); /* x: tangent of x degrees */
void FUNCPLUG_CALL getCoTan(void); /* x: cotangent of x degrees */
void FUNCPLUG_CALL getArcSin(void); /* x: arc sine of x converted from degrees, in radians */
void FUNCPLUG_CALL getArcCos(void); /* x: arc cosine of x converted from degrees, in radians */
void FUNCPLUG_CALL getArcTan2(void); /* y|x: angle of the point (x, y), both converted from degrees, in radians */
void FUNCPLUG_CALL getHypot(void); /* x|y: length sqrt(x^2 + y^2) */
void FUNCPLUG_CALL getCosh(void); /* x: hyperbolic cosine of x converted from degrees */
void FUNCPLUG_CALL getSinh(void); /* x: hyperbolic sine of x converted from degrees */
void FUNCPLUG_CALL getTanh(void); /* x: hyperbolic tangent of x converted from degrees */
void FUNCPLUG_CALL getArcCosh(void); /* x: inverse hyperbolic cosine of x converted from degrees */
void FUNCPLUG_CALL getArcSinh(void); /* x: inverse hyperbolic sine of x converted from degrees */
void FUNCPLUG_CALL getArcTanh(void); /* x: inverse hyperbolic tangent of x converted from degrees */
void FUNCPLUG_CALL getExp(void); /* x: e to the power x */
void FUNCPLUG_CALL getLnXP1(void); /* x: natural logarithm of 1 + x */
void FUNCPLUG_CALL getLog10(void); /* x: decimal logarithm of x */
void FUNCPLUG_CALL getLog2(void); /* x: binary logarithm of x */
void FUNCPLUG_CALL getLogN(void); /* base|x: logarithm of x to the base */
void FUNCPLUG_CALL getPower(void); /* base|exponent: base raised to the exponent */
void FUNCPLUG_CALL getSqrt(void); /* x: square root of x */
void FUNCPLUG_CALL getSqr(void); /* x: x times x */
void FUNCPLUG_CALL getEAbs(void); /* x: magnitude of x */
void FUNCPLUG_CALL getCeil(void); /* x: smallest integer >= x, wrapped to 32 bits */
void FUNCPLUG_CALL getFloor(void); /* x: largest integer <= x, wrapped to 32 bits */
void FUNCPLUG_CALL getFrexp(void); /* x: mantissa (0.5 <= |m| < 1) and exponent of x */
void FUNCPLUG_CALL getLdexp(void); /* x|p: x times 2 to the power p */
void FUNCPLUG_CALL getall(void); /* stub: leaves the text as it is */
/* Statistical */
void FUNCPLUG_CALL getEMax(void); /* x1|x2|...: largest value */
void FUNCPLUG_CALL getEMin(void); /* x1|x2|...: smallest value */
void FUNCPLUG_CALL getiMax(void); /* n1|n2|...: largest integer */
void FUNCPLUG_CALL getiMin(void); /* n1|n2|...: smallest integer */
void FUNCPLUG_CALL getPoly(void); /* x|c0|c1|...: c0 + c1*x + c2*x^2 + ... by Horner's scheme */
void FUNCPLUG_CALL getMean(void); /* x1|x2|...: arithmetic mean */
void FUNCPLUG_CALL getSum(void); /* x1|x2|...: sum */
void FUNCPLUG_CALL getSumInt(void); /* n1|n2|...: sum of integers, each addition overflow-checked */
void FUNCPLUG_CALL getSumOfSquares(void); /* x1|x2|...: sum of the squares */
void FUNCPLUG_CALL getSumsAndSquares(void); /* x1|x2|...: sum and sum of the squares */
void FUNCPLUG_CALL getMinValue(void); /* x1|x2|...: smallest value */
void FUNCPLUG_CALL getMinIntValue(void); /* n1|n2|...: smallest integer */
void FUNCPLUG_CALL getMin(void); /* a|b: smaller of two integers */
void FUNCPLUG_CALL getMaxValue(void); /* x1|x2|...: largest value */
void FUNCPLUG_CALL getMaxIntValue(void); /* n1|n2|...: largest integer */
void FUNCPLUG_CALL getMax(void); /* a|b: larger of two integers */
void FUNCPLUG_CALL getStdDev(void); /* x1|x2|...: sample standard deviation */
void FUNCPLUG_CALL getMeanAndStdDev(void); /* ignored|x1|x2|...: sample standard deviation, two-pass */
void FUNCPLUG_CALL getPopnStdDev(void); /* x1|x2|...: population standard deviation */
void FUNCPLUG_CALL getVariance(void); /* x1|x2|...: sample variance */
void FUNCPLUG_CALL getPopnVariance(void); /* x1|x2|...: population variance */
void FUNCPLUG_CALL getTotalVariance(void); /* x1|x2|...: sum of squared deviations from the mean */
void FUNCPLUG_CALL getNorm(void); /* x1|x2|...: Euclidean norm */
void FUNCPLUG_CALL getMomentSkewKurtosis(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getRandG(void); /* mean|deviation: normally distributed random number */
/* Financial */
void FUNCPLUG_CALL getSLNDepreciation(void); /* cost|salvage|life: straight-line depreciation per period */
void FUNCPLUG_CALL getSYDDepreciation(void); /* cost|salvage|period|life: sum-of-years'-digits depreciation of the period */
void FUNCPLUG_CALL getInternalRateOfReturn(void); /* guess|cf0|cf1|...: internal rate of return of the cash flows */
void FUNCPLUG_CALL getDoubleDecliningBalance(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getInterestPayment(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getInterestRate(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getNumberOfPeriods(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getNetPresentValue(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getPayment(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getPeriodPayment(void); /* stub: leaves the text as it is */
void FUNCPLUG_CALL getPresentValue(void); /* stub: leaves the text as it is */

/* The same lists as data, in the same order. FUNCPLUG_ENTRY_POINT_LIST(X) calls X(name) for every
 * entry point; FUNCPLUG_FUNCTION_LIST(X) calls X(name, "argument fields", "argument form",
 * "result form", "what it computes") for every function export. */
#define FUNCPLUG_ENTRY_POINT_LIST(X) \
    X(Settings) \
    X(Copyright) \
    X(GetShortInfo) \
    X(GetInfo) \
    X(GetType) \
    X(SetParentWindow) \
    X(Draw) \
    X(SetPath) \
    X(SetFile) \
    X(GetFile) \
    X(SetData) \
    X(GetData)
#define FUNCPLUG_FUNCTION_LIST(X) \
    X(getDegToRad, "x", "whole text: float", "float", "degrees to radians") \
    X(getRadToDeg, "x", "whole text: float", "float", "radians to degrees") \
    X(getGradToRad, "x", "whole text: float", "float", "grads (400 to the turn) to radians") \
    X(getRadToGrad, "x", "whole text: float", "float", "radians to grads") \
    X(getCycleToRad, "x", "whole text: float", "float", "cycles (1 to the turn) to radians") \
    X(getRadToCycle, "x", "whole text: float", "float", "radians to cycles") \
    X(getsinus, "x", "whole text: float", "float", "sine of x degrees") \
    X(getcosinus, "x", "whole text: float", "float", "cosine of x degrees") \
    X(gettangens, "x", "whole text: float", "float", "tangent of x degrees") \
    X(getCoTan, "x", "whole text: float", "float", "cotangent of x degrees") \
    X(getArcSin, "x", "whole text: float", "float", "arc sine of x converted from degrees, in radians") \
    X(getArcCos, "x", "whole text: float", "float", "arc cosine of x converted from degrees, in radians") \
    X(getArcTan2, "y|x", "cut: float|float", "float", "angle of the point (x, y), both converted from degrees, in radians") \
    X(getHypot, "x|y", "cut: float|float", "float", "length sqrt(x^2 + y^2)") \
    X(getCosh, "x", "whole text: float", "float", "hyperbolic cosine of x converted from degrees") \
    X(getSinh, "x", "whole text: float", "float", "hyperbolic sine of x converted from degrees") \
    X(getTanh, "x", "whole text: float", "float", "hyperbolic tangent of x converted from degrees") \
    X(getArcCosh, "x", "whole text: float", "float", "inverse hyperbolic cosine of x converted from degrees") \
    X(getArcSinh, "x", "whole text: float", "float", "inverse hyperbolic sine of x converted from degrees") \
    X(getArcTanh, "x", "whole text: float", "float", "inverse hyperbolic tangent of x converted from degrees") \
    X(getExp, "x", "whole text: float", "float", "e to the power x") \
    X(getLnXP1, "x", "whole text: float", "float", "natural logarithm of 1 + x") \
    X(getLog10, "x", "whole text: float", "float", "decimal logarithm of x") \
    X(getLog2, "x", "whole text: float", "float", "binary logarithm of x") \
    X(getLogN, "base|x", "cut: float|float", "float", "logarithm of x to the base") \
    X(getPower, "base|exponent", "cut: float|float", "float", "base raised to the exponent") \
    X(getSqrt, "x", "whole text: float", "float", "square root of x") \
    X(getSqr, "x", "whole text: float", "float", "x times x") \
    X(getEAbs, "x", "whole text: float", "float", "magnitude of x") \
    X(getCeil, "x", "whole text: float", "integer", "smallest integer >= x, wrapped to 32 bits") \
    X(getFloor, "x", "whole text: float", "integer", "largest integer <= x, wrapped to 32 bits") \
    X(getFrexp, "x", "whole text: float", "float|float", "mantissa (0.5 <= |m| < 1) and exponent of x") \
    X(getLdexp, "x|p", "cut: float|integer", "float", "x times 2 to the power p") \
    X(getall, "", "stub", "none", "stub: leaves the text as it is") \
    X(getEMax, "x1|x2|...", "list of floats", "float", "largest value") \
    X(getEMin, "x1|x2|...", "list of floats", "float", "smallest value") \
    X(getiMax, "n1|n2|...", "list of integers", "float", "largest integer") \
    X(getiMin, "n1|n2|...", "list of integers", "float", "smallest integer") \
    X(getPoly, "x|c0|c1|...", "float, then list of floats", "float", "c0 + c1*x + c2*x^2 + ... by Horner's scheme") \
    X(getMean, "x1|x2|...", "list of floats", "float", "arithmetic mean") \
    X(getSum, "x1|x2|...", "list of floats", "float", "sum") \
    X(getSumInt, "n1|n2|...", "list of integers", "float", "sum of integers, each addition overflow-checked") \
    X(getSumOfSquares, "x1|x2|...", "list of floats", "float", "sum of the squares") \
    X(getSumsAndSquares, "x1|x2|...", "list of floats", "float|float", "sum and sum of the squares") \
    X(getMinValue, "x1|x2|...", "list of floats", "float", "smallest value") \
    X(getMinIntValue, "n1|n2|...", "list of integers", "float", "smallest integer") \
    X(getMin, "a|b", "cut: integer|integer", "float", "smaller of two integers") \
    X(getMaxValue, "x1|x2|...", "list of floats", "float", "largest value") \
    X(getMaxIntValue, "n1|n2|...", "list of integers", "integer", "largest integer") \
    X(getMax, "a|b", "cut: integer|integer", "float", "larger of two integers") \
    X(getStdDev, "x1|x2|...", "list of floats", "float", "sample standard deviation") \
    X(getMeanAndStdDev, "ignored|x1|x2|...", "float, then list of floats", "float", "sample standard deviation, two-pass") \
    X(getPopnStdDev, "x1|x2|...", "list of floats", "float", "population standard deviation") \
    X(getVariance, "x1|x2|...", "list of floats", "float", "sample variance") \
    X(getPopnVariance, "x1|x2|...", "list of floats", "float", "population variance") \
    X(getTotalVariance, "x1|x2|...", "list of floats", "float", "sum of squared deviations from the mean") \
    X(getNorm, "x1|x2|...", "list of floats", "float", "Euclidean norm") \
    X(getMomentSkewKurtosis, "", "stub", "none", "stub: leaves the text as it is") \
    X(getRandG, "mean|deviation", "cut: float|float", "float", "normally distributed random number") \
    X(getSLNDepreciation, "cost|salvage|life", "cut: float|float|integer", "float", "straight-line depreciation per period") \
    X(getSYDDepreciation, "cost|salvage|period|life", "cut: float|float|integer|integer", "float", "sum-of-years'-digits depreciation of the period") \
    X(getInternalRateOfReturn, "guess|cf0|cf1|...", "float, then list of floats", "float", "internal rate of return of the cash flows") \
    X(getDoubleDecliningBalance, "", "stub", "none", "stub: leaves the text as it is") \
    X(getInterestPayment, "", "stub", "none", "stub: leaves the text as it is") \
    X(getInterestRate, "", "stub", "none", "stub: leaves the text as it is") \
    X(getNumberOfPeriods, "", "stub", "none", "stub: leaves the text as it is") \
    X(getNetPresentValue, "", "stub", "none", "stub: leaves the text as it is") \
    X(getPayment, "", "stub", "none", "stub: leaves the text as it is") \
    X(getPeriodPayment, "", "stub", "none", "stub: leaves the text as it is") \
    X(getPresentValue, "", "stub", "none", "stub: leaves the text as it is")

/* funcplug:generated:end */

#ifdef __cplusplus
}
#endif

#endif /* FUNCPLUG_H */
