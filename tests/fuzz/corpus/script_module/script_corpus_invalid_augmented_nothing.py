# expect: 13
x +=
