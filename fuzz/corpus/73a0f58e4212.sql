BEGIN X.P; END;
  /  

/