# expect: 16
if x:
pass
