# Differs: Kelto has no unbound methods of types, so str.lower fails AttributeError "builtin object has no attribute 'lower'"; CPython prints "['A', 'b', 'c']".
print(sorted(["b", "A", "c"], key=str.lower))
