import math
import a.b.c as abc, os
from m import name
from m import (one, two,)
from m import three as four
from m import *
global g, h
assert x, "message"
assert y
del a, b[0], c.d
raise ValueError("bad") from None
raise
x: int
y: float = 1.0
z = w = 0
v += 1; u -= 2
q **= 2
q //= 3
q >>= 1
q <<= 1
q @= m
q ^= 1
q |= 2
q &= 3
q %= 4
q /= 5
q *= 6
