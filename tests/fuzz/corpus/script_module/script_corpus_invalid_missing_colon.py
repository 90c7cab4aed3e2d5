# expect: 15
if x
