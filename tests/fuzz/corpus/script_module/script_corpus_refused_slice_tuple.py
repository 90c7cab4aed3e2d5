# expect: 12
x = a[1:2, ::3]
