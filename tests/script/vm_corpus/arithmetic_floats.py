# Floats: the text of floats, mixed arithmetic, floor division and modulo of floats, rounding and conversion.
values = [0.1, 0.5, 1.0, 2.5, -3.75, 1e16, 1.5e-7, 123456.789, 1 / 3, 2.0 / 3.0]
for v in values:
    print(v, -v, v * 2, v + 1)
print(0.1 + 0.2, 1.1 * 3, 10.0 / 4, 7.5 // 2, -7.5 // 2, 7.5 % 2, -7.5 % 2, 7.5 % -2)
print(3 + 0.5, 2 * 1.5, 10 - 0.25, 2 ** 0.5, 2.0 ** 3, 4 ** -1)
print(round(2.5), round(3.5), round(-2.5), round(2.675, 2), round(1234.5678, -2), round(7))
print(float("1.5"), float("-0.0"), float(3), float("1e3"), int(2.0e3))
print(abs(-0.5), min(0.5, 2), max(3, 2.5), 1e300 * 10 > 1e300)
print(float("inf"), -float("inf"), float("inf") > 1e308)
print(5.0 == 5, 0.1 + 0.2 == 0.3, 1.0 < 2, 3 >= 3.0)
print(100.0, 1e22, 1e-5, 0.0001, 1e16, 2.0 ** 53)
print(1 // 0.1, divmod(1, 0.1), -5 // float("inf"), float("inf") // 2, 5 // -float("inf"))
print(-1 // 0.1, 0.0 // -3, -0.0 // 3, 7 // 0.5, divmod(-7.5, 2), 1e300 // 1e-300)
