# expect: 12 13 13
if (n := 10) > 5:
    pass
