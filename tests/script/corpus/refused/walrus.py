# expect: 12
if (n := 10) > 5:
    pass
