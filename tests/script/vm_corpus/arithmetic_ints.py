# Ints: the four operators, floor division and modulo with every sign, powers, bitwise and unary operators.
pairs = [(7, 2), (-7, 2), (7, -2), (-7, -2), (0, 3), (9, 3), (1, 7)]
for a, b in pairs:
    print(a + b, a - b, a * b, a // b, a % b, divmod(a, b))
print(2 ** 10, (-2) ** 3, 3 ** 0, 10 ** 18)
print(-5 // 3, 5 // -3, -5 % 3, 5 % -3)
print(6 & 3, 6 | 3, 6 ^ 3, ~6, 1 << 10, 1024 >> 3, -16 >> 2)
print(-(-3), +4, not 0, not 5)
print(abs(-12), abs(12), 7 / 2, 8 / 2, -9 / 4)
x = 10
x += 5
x -= 3
x *= 2
x //= 5
x %= 3
print(x)
print(9223372036854775807, -9223372036854775807 - 1)
print(int("42") + int("-17"), int(3.99), int(-3.99), int(True))
