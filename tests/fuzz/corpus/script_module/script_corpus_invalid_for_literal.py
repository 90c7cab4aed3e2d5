# expect: 18
for 1 in x:
    pass
