# expect: 14
x.
