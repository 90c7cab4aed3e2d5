# Differs: slicing a tuple gives a list in Kelto ("['two', 3]"), CPython gives a tuple ("('two', 3)").
print((1, "two", 3)[1:])
