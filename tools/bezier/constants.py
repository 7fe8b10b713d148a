"""Decimal forms of the exact coefficients, as they are written into generated code.

API:
  decimal12(x)   the exact Fraction x rounded to 12 significant digits (half to even; the
                 rules never land on a tie), trailing zeros dropped, as a plain decimal
                 string: 2, -0.5, 0.0416666666667, -1.08333333333, 0.0096450617284.
  nearest_double(x)  the shortest decimal string that reads back as the double nearest to x.
  c_literal(s)   a decimal string as a C++ double literal ('2' -> '2.0').
"""
from decimal import Decimal, localcontext, ROUND_HALF_EVEN
from fractions import Fraction


def decimal12(x):
    x = Fraction(x)
    if x == 0:
        return '0'
    with localcontext() as ctx:
        ctx.prec = 12
        ctx.rounding = ROUND_HALF_EVEN
        # Decimal division rounds the exact quotient once to 12 significant digits.
        v = Decimal(x.numerator) / Decimal(x.denominator)
    s = format(v.normalize(), 'f')
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    return s


def nearest_double(x):
    return repr(float(Fraction(x)))


def c_literal(s):
    neg = s.startswith('-')
    body = s[1:] if neg else s
    if 'e' not in body and '.' not in body:
        body += '.0'
    return ('-' if neg else '') + body
