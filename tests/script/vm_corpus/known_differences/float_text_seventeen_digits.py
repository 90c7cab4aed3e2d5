# Differs: a float that needs 17 digits with a decimal exponent of 16 prints positionally in Kelto ("12345678901234568.0"), CPython writes "1.2345678901234568e+16".
print(12345678901234567.0)
